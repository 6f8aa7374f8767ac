// Compiled against one folder's view of src/ by the layering tests: the first
// header must be found there, the second (when given) must not.
#include ORVALIS_PROBE_SEES
#ifdef ORVALIS_PROBE_HIDES
#include ORVALIS_PROBE_HIDES
#endif
