# Turns a picture file into a source file that registers it as a bitmap
# resource: cmake -DIN=file.png -DOUT=file.cpp -DID=251 -P embed_bitmap.cmake
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
math(EXPR cb "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}.tmp "// Bitmap resource ${ID}, made from its picture file at build time.\n"
  "#include \"pm.h\"\n\n"
  "static const unsigned char abBitmap[${cb}] = {\n${bytes}};\n\n"
  "static const int fRegistered = (TolRegisterBitmapResource(${ID}, abBitmap, sizeof abBitmap), 1);\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
