#pragma once

#include "records/SubjectData.h"

#include <memory>
#include <vector>

// The order of the contact list: the window's own list of the stored clients, reordered in place. The
// records move by reference; none is copied or changed.
namespace ContactOrder {

// byName: ascending by SubjectData::FullName (the main window's name order). Otherwise by the date of the
// last test in each client's list, newest first; clients without tests, or whose last test has no date,
// come after every dated one. Stable: clients with equal keys keep the order they had.
void SortClients(std::vector<std::shared_ptr<SubjectData>>& list, bool byName);

} // namespace ContactOrder
