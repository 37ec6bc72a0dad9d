#pragma once

#include "site/learn/LearnPages.h"

namespace wm::site {

// "progress.aspx": how the learning goes, from the user's words and the
// review log: words added per week, answers per day, the cards due in the
// next 30 days and the share of learnt cards remembered against the desired
// retention; each as a chart with its figures in a table beside it.
PageReply ProgressPage(const LearnContext& context, const Query& query);

}  // namespace wm::site
