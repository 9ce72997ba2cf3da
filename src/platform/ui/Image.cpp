#include "platform/ui/Image.h"

#include "platform/core/Reflection.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<Image>().Asset("sprite", &Image::sprite, "sprites").Field("color", &Image::color);
    return true;
}();
}  // namespace
}  // namespace ib
