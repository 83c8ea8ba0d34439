#pragma once
// Where the interface font is on this machine.
#include <string>

namespace desktop {
// DejaVu Sans (fonts-dejavu-core): the usual Debian path, else what fontconfig's fc-match names.
// Empty when neither finds it.
std::string findInterfaceFont();
}  // namespace desktop
