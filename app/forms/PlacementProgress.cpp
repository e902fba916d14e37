// Progress of a placing run on a status label; paints are let through a few times a second, the
// user's input waits until the run ends, so no command starts in the middle of a placement.
#include "app/forms/PlacementProgress.h"

#include "rtl/FloatFormat.h"
#include "ui/controls/StdCtrls.h"
#include "ui/forms/Forms.h"

namespace vt {

namespace {

String Count(int count) { return FormatFloat(",0", count); }

}  // namespace

PlacementProgress::PlacementProgress(TLabel* status, int total)
    : status_([status](const String& text) { status->SetCaption(text); }, total, "placed") {}

void PlacementProgress::Placed(int count) {
  if (status_.Reached(status_.Count() + count)) Application->ProcessPaintMessages();
}

void PlacementProgress::StoppedPartWay(const Exception& failure, const StoppedRun& run) const {
  throw Exception(run.made + Count(status_.Count()) + " of " + Count(status_.Total()) + " " + run.placed +
                  " before the run stopped; " + run.kept + ", and running " + run.command + " again places the rest.\n\nWhat stopped it: " +
                  StringReplace(failure.Message(), "nothing was saved", "that " + run.step + " was not saved", {}));
}

}  // namespace vt
