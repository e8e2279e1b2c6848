#include "TreeClone.h"

namespace platform {

// Linux clones only file by file (a reflink), which the copy program asks for itself.
std::error_code cloneTree(const QString&, const QString&)
{
    return std::make_error_code(std::errc::not_supported);
}

}
