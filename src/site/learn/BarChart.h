#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace wm::site {

// A bar chart drawn by the site as inline SVG, with a table of the same
// figures beside it for screen readers (and for anyone who wants the
// numbers). The drawing takes its colours from the page's style sheet
// (classes "bar", "grid", "axis", "target"; text in the current colour), so
// it reads in the light and the dark scheme alike, and carries no style
// attribute the pages' policy would block.
struct BarChart {
    struct Bar {
        QString label;                // under the bar and in the table's first column
        std::optional<double> value;  // nothing: no figure for this bar
    };

    QString id;                          // the chart's element ids start with it
    QString title;                       // the heading
    QString summary;                     // one sentence under the heading
    QString labelHeading, valueHeading;  // the table's column headings
    std::vector<Bar> bars;
    // The top of the scale; the largest value (at least 1) when unset.
    std::optional<double> scaleTop;
    // A dashed line across the chart at this value (a target), named in
    // the table's caption.
    std::optional<double> line;
    QString lineLabel;
    // How a value reads: "%1" is replaced by it.
    QString valueFormat = QStringLiteral("%1");
    int decimals = 0;
    // Every how many bars a label is written under the chart.
    int labelEvery = 1;
};

// The chart's section: heading, summary, the drawing and the table.
QString BarChartHtml(const BarChart& chart);

}  // namespace wm::site
