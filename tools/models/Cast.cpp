#include "Cast.h"

namespace ib::models {

std::vector<ModelAsset> Cast::All() {
    std::vector<ModelAsset> all = Gorilla();
    all.push_back(Crate());
    all.push_back(Barrel());
    return all;
}

}  // namespace ib::models
