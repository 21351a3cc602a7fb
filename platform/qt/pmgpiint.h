// Internals of the presentation spaces, for the layer's owner-drawn controls.
#pragma once

#include <QPalette>

#include "../pmgpi.h"

class QPainter;
class QWidget;

namespace pmint {

// A presentation space that draws with painter on a surface cyDevice pixels
// high; system colours come from the palette of w. End it before the
// painter's paint event is over.
HPS BeginPaintPS(QPainter* painter, int cyDevice, const QWidget* w);
void EndPaintPS(HPS hps);

}  // namespace pmint
