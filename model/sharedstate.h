#pragma once

// Writers of the state that all temperature channels share; only Temperature calls them.
namespace modelstate {
void setExtendedTempRange(bool extended);
void setExtraRes(double remote1, double local, double remote2);
} // namespace modelstate
