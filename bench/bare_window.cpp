// The floor of the start-up figures: a bare toolkit window with a label and
// a button, shown at once, with nothing behind it. system_bench starts it
// beside the monitor.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w;
  w.setWindowTitle(argc > 1 ? argv[1] : "BenchBareWindow");
  auto* pl = new QVBoxLayout(&w);
  pl->addWidget(new QLabel("Directory name", &w));
  pl->addWidget(new QPushButton("OK", &w));
  w.resize(400, 300);
  w.show();
  return app.exec();
}
