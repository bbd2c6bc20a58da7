#pragma once
// Where a measured specimen goes once complete: into the current collection
// (a new untitled one when no collection window is open, so no reading is
// lost) as the only selected row, then on to the Lighting window and the
// Difference window when the measuring window routes it there.
#include <memory>
#include <string>

class MeasureWindow;
class Specimen;
class WinCollection;

namespace Filing {

// The current collection: the front-most visible collection window, or a new
// untitled one, made as File New makes it, when there is none.
WinCollection& TargetCollection();

// Adds the specimen itself (not a copy) to the collection and makes its row
// the only selected one. The selection changes once, so the list and its
// panels are refreshed once however many rows were selected before.
void FileSpecimen(WinCollection& collection, std::shared_ptr<Specimen> specimen);

// The specimen of the first selected row of the collection (after
// FileSpecimen, the one just filed); null when no row is selected.
std::shared_ptr<Specimen> FirstSelectedSpecimen(const WinCollection& collection);

// Route choices of a measuring window's PopRouteDiff.
enum DifferenceRoute { kRouteNone = -1, kRouteReference = 0, kRouteTest = 1 };

// A copy of the specimen becomes a test light source of the Lighting window,
// which is shown (made on first use) when hidden; its CRI export is enabled.
void RouteToLighting(const Specimen& specimen);

// A copy of the specimen joins the Difference window's reference or test
// list; the window is shown (made on first use) when hidden, also for
// kRouteNone, which sends nothing.
void RouteToDifference(const Specimen& specimen, int route);

// The end of every acquisition that completes a specimen in a measuring
// window, in this order: the specimen filed into the current collection as its
// only selected row; the automatic identifier advanced; the window ready for
// the next specimen (reading 1, `readyText` as progress, the count controls
// enabled, with one reading per specimen the identifier selected); the
// completion tone; the collection marked modified; then a copy to the
// Lighting window when `toLighting`, and to the Difference window when the
// window's ChkDifference is ticked. Returns the collection filed into.
// Acquisitions that never route to the Difference window pass toDifference false.
WinCollection& HandOff(MeasureWindow& window, std::shared_ptr<Specimen> specimen, const std::string& readyText,
                       bool toLighting, bool toDifference = true);

} // namespace Filing
