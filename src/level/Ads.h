#pragma once
// One promotion of the exit dialog.

#include <string>

namespace ib {

struct Ads {
    std::string _image;  // sprite name
    std::string _url;
    std::string BundleId;
};

}  // namespace ib
