#pragma once
// Sample values a document holds that are not finite numbers.
#include "collection/CollectionDocument.h"

namespace CollectionFormat {

// Makes 0 of every sample value of the specimens read that is not a finite
// number, notes those specimens in doc.NotFinite, and computes them again as
// the read computes every record when it was given `conditions`. Rare, and
// so left out of the records' own reading.
void SettleNotFinite(CollectionDocument& doc, const CollectionConditions* conditions);

} // namespace CollectionFormat
