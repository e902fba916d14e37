// Replacing a file's whole content so that no reader, no other writer and no crash ever sees half
// of it: the text goes into a temporary file of its own beside the file, reaches the disk, and is
// renamed over the file; the folder then records the rename.
#pragma once

#include <system_error>

#include "rtl/StrUtils.h"

namespace vt {

// Replaces fileName (no link: the caller resolves links) with text. The file keeps its permissions,
// a new one gets the usual ones. On a failure before the rename the file stays as it was and the
// temporary file goes; the result is the system's reason, empty on success.
std::error_code ReplaceFileText(const String& fileName, const String& text);

}  // namespace vt
