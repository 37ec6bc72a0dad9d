/*
 * Renders a BarChart as an HTML section holding a heading, a summary, an inline SVG drawing and a
 * table of the same figures. The drawing uses a fixed 600×200 viewBox with margins. The scale's
 * top comes from scaleTop, or else from NiceTop of the largest value. Every vertical position goes
 * through one mapping that clamps values to the plot. All text taken from the chart is passed
 * through Escape before it enters the markup.
 */
#include "site/learn/BarChart.h"

#include "site/Html.h"

#include <algorithm>
#include <cmath>

namespace wm::site {

namespace {

// These are the viewBox's units, not pixels: the SVG scales to whatever box the style sheet gives
// it.
constexpr double kWidth = 600, kHeight = 200;
// The left margin holds the scale's numbers and the bottom margin the bar labels, which leaves a
// plot 548 wide and 160 high.
constexpr double kLeft = 44, kRight = 8, kTop = 12, kBottom = 28;

QString Number(double v)
{
    return QString::number(std::round(v * 10) / 10, 'g', 8);
}

// A round top for the scale at or above `v`, with a round half: 1, 2, 4,
// 6, 8, 10, 20, 40, ...
double NiceTop(double v)
{
    if (v <= 1)
        return 1;
    // `power` is the largest power of ten not above v. For v = 37, power is 10 and the steps 10,
    // 20 and 40 are tried, giving 40. For v = 850, 800 is too small, giving 1000.
    const double power = std::pow(10.0, std::floor(std::log10(v)));
    for (const double step : {1.0, 2.0, 4.0, 6.0, 8.0, 10.0})
        if (step * power >= v)
            return step * power;
    return 10 * power;
}

}  // namespace

QString BarChartHtml(const BarChart& chart)
{
    // Bars without a value are skipped. Starting at 0 means negative values never lower the scale,
    // and a chart with no values gets NiceTop(0) = 1.
    double largest = 0;
    for (const auto& bar : chart.bars)
        if (bar.value)
            largest = std::max(largest, *bar.value);
    // A given scaleTop wins over the computed one. NiceTop is still evaluated, because value_or
    // takes its argument eagerly.
    const double top = chart.scaleTop.value_or(NiceTop(largest));
    const auto format = [&](double v) { return chart.valueFormat.arg(QString::number(v, 'f', chart.decimals)); };
    const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
    // Maps a value to its SVG y coordinate: 0 lies at the plot's bottom (172) and `top` at 12.
    // With top = 40, a value of 10 gives 12 + 160 × 0.75 = 132. Values outside 0..top are clamped
    // to the edges.
    const auto y = [&](double v) { return kTop + plotHeight * (1 - std::clamp(v / top, 0.0, 1.0)); };
    // Each bar gets an equal slot, for example 548 / 4 = 137 for four bars. With no bars the
    // division is avoided.
    const double slot = chart.bars.empty() ? plotWidth : plotWidth / static_cast<double>(chart.bars.size());

    const QString headingId = chart.id + QStringLiteral("-heading");
    const QString summaryId = chart.id + QStringLiteral("-summary");
    QString svg = QStringLiteral("<svg class=\"chart\" id=\"") + Escape(chart.id) +
                  QStringLiteral("-svg\" viewBox=\"0 0 %1 %2\" role=\"img\" aria-labelledby=\"%3\" "
                                 "aria-describedby=\"%4\" xmlns=\"http://www.w3.org/2000/svg\">")
                      .arg(Number(kWidth), Number(kHeight), Escape(headingId), Escape(summaryId));
    // The scale: lines at 0, half and the top, with their values.
    for (const double v : {0.0, top / 2, top}) {
        // No half line where it would read as a rounded figure.
        if (v == top / 2 && chart.decimals == 0 && std::floor(v) != v)
            continue;
        // The zero line gets class "axis" and the others "grid". Each runs horizontally across the
        // plot's full width.
        svg += QStringLiteral("<line class=\"%1\" x1=\"%2\" x2=\"%3\" y1=\"%4\" y2=\"%4\"/>")
                   .arg(v == 0 ? QStringLiteral("axis") : QStringLiteral("grid"), Number(kLeft), Number(kWidth - kRight),
                        Number(y(v)));
        // The scale figure is right-aligned 4 units left of the plot and 4 units below its line,
        // so it sits roughly centred on it.
        svg += QStringLiteral("<text class=\"scale\" x=\"%1\" y=\"%2\" text-anchor=\"end\">%3</text>")
                   .arg(Number(kLeft - 4), Number(y(v) + 4), Escape(format(v)));
    }
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const auto& bar = chart.bars[i];
        // `x` is the slot's left edge, and the bar and its label are placed relative to it.
        const double x = kLeft + slot * static_cast<double>(i);
        // Missing, zero and negative values draw no rectangle, but their slot and label still take
        // their place.
        if (bar.value && *bar.value > 0) {
            // The height runs from the bar's top down to the plot's bottom. A value above the
            // scale is clamped, so it fills the plot's full height.
            const double height = kTop + plotHeight - y(*bar.value);
            // The bar takes the middle 70 % of its slot, with 15 % on each side. It is at least
            // 0.5 high, so a tiny value stays visible, and its title gives the figure on hover.
            svg += QStringLiteral("<rect class=\"bar\" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"><title>%5: %6</title>"
                                  "</rect>")
                       .arg(Number(x + slot * 0.15), Number(y(*bar.value)), Number(slot * 0.7),
                            Number(std::max(height, 0.5)), Escape(bar.label), Escape(format(*bar.value)));
        }
        // Every labelEvery-th bar, and the last one when it is not too
        // close to the one before.
        const auto every = static_cast<std::size_t>(std::max(chart.labelEvery, 1));
        // For example, with labelEvery 5 and 13 bars, the last index 12 has remainder 2, and 4 <
        // 5, so it gets no label next to the label at 10. With 14 bars, index 13 has remainder 3,
        // and 6 ≥ 5, so it is labelled.
        const bool lastApart = i + 1 == chart.bars.size() && 2 * (i % every) >= every;
        if (i % every == 0 || lastApart)
            svg += QStringLiteral("<text class=\"label\" x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>")
                       .arg(Number(x + slot / 2), Number(kHeight - 10), Escape(bar.label));
    }
    // The target line uses the same y mapping, so a target above the scale is drawn along the top
    // edge.
    if (chart.line)
        svg += QStringLiteral("<line class=\"target\" x1=\"%1\" x2=\"%2\" y1=\"%3\" y2=\"%3\"><title>%4</title></line>")
                   .arg(Number(kLeft), Number(kWidth - kRight), Number(y(*chart.line)),
                        Escape(chart.lineLabel + QStringLiteral(": ") + format(*chart.line)));
    svg += QStringLiteral("</svg>");

    // The focusable region lets keyboard users reach and scroll the table, and its label names the
    // chart it belongs to.
    QString table = QStringLiteral("<div class=\"figures\" tabindex=\"0\" role=\"region\" aria-label=\"") +
                    Escape(chart.title + QStringLiteral(", the figures")) + QStringLiteral("\"><table id=\"") +
                    Escape(chart.id) + QStringLiteral("-table\"><caption>") + Escape(chart.title);
    if (chart.line)
        table += QStringLiteral(" (") + Escape(chart.lineLabel) + QStringLiteral(": ") + Escape(format(*chart.line)) + u')';
    table += QStringLiteral("</caption><thead><tr><th scope=\"col\">") + Escape(chart.labelHeading) +
             QStringLiteral("</th><th scope=\"col\">") + Escape(chart.valueHeading) +
             QStringLiteral("</th></tr></thead><tbody>");
    // A bar without a value gets a dash in the table, rather than being left out of it.
    for (const auto& bar : chart.bars)
        table += QStringLiteral("<tr><th scope=\"row\">") + Escape(bar.label) + QStringLiteral("</th><td>") +
                 (bar.value ? Escape(format(*bar.value)) : QStringLiteral("–")) + QStringLiteral("</td></tr>");
    table += QStringLiteral("</tbody></table></div>");

    // The heading and summary ids built above are the ones the SVG's aria-labelledby and
    // aria-describedby point to, so chart.id must be unique on the page.
    return QStringLiteral("<section class=\"progress\" id=\"") + Escape(chart.id) + QStringLiteral("\" aria-labelledby=\"") +
           Escape(headingId) + QStringLiteral("\"><h2 id=\"") + Escape(headingId) + QStringLiteral("\">") +
           Escape(chart.title) + QStringLiteral("</h2><p id=\"") + Escape(summaryId) +
           QStringLiteral("\" class=\"muted\">") + Escape(chart.summary) + QStringLiteral("</p><div class=\"chartrow\">") +
           svg + table + QStringLiteral("</div></section>");
}

}  // namespace wm::site
