// The well-formedness check of the tests for the fuzz targets that write XML. It is the
// judge, not what is fuzzed: it is built without the fuzzer's instrumentation, which
// would otherwise cost most of each run.
#include "FuzzInput.h"
#include "navigation/XmlCheck.h"

namespace qel::fuzz {

std::string XmlProblem(std::string_view text) { return test::XmlProblem(text); }

}  // namespace qel::fuzz
