// Builds without Qt write no review pictures.
#include "review.h"

namespace soundgen {

struct ReviewPictures::Toolkit {};

ReviewPictures::ReviewPictures() = default;
ReviewPictures::~ReviewPictures() = default;

bool ReviewPictures::write(const Signal&, const std::string&, const std::string&) { return false; }

}  // namespace soundgen
