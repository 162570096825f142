#pragma once

namespace contoh {

// True when this branch's row of the shared branch table splits it into divisions.
bool branchSplitsDivisions();

} // namespace contoh
