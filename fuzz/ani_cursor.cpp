// Animated cursors: any input is read as a cursor file, and whatever the read left, loaded or
// failed, is handed on as the program does (an icon list and its stream, a bitmap strip with and
// without colour reduction, a GIF picture, drawn), without reading or writing outside a buffer,
// and, however many frames the file names, within the memory and time per input the run allows.
#include "components/graphics/AniFile.h"
#include "components/graphics/IcoList.h"
#include "components/graphics/VtGIF.h"
#include "rtl/Exceptions.h"
#include "ui/testing/UiTesting.h"

namespace {

void HandOnAsIconList(TAnimatedCursorImage& cursor)
{
    TIconList list;
    list.Assign(&cursor);
    TMemoryStream stream;
    list.SaveToStream(&stream);
    stream.SetPosition(0);
    TIconList reread;
    try {
        reread.LoadFromStream(&stream);
    } catch (const Exception&) {
    }
}

void HandOnAsPictures(TAnimatedCursorImage& cursor)
{
    for (bool decrease : {false, true}) {
        TBitmap strip;
        try {
            cursor.AssignToBitmap(&strip, clWhite, decrease, decrease);
        } catch (const Exception&) {
        }
        cursor.Draw(strip.Canvas(), Rect(0, 0, 8, 8));
    }
    TGIFImage gif;
    try {
        gif.Assign(&cursor);
    } catch (const Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::EnsureTestApplication();
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<std::int64_t>(size));
    stream.SetPosition(0);
    TAnimatedCursorImage cursor;
    try {
        cursor.LoadFromStream(&stream);
    } catch (const Exception&) {
    }
    HandOnAsIconList(cursor);
    HandOnAsPictures(cursor);
    return 0;
}
