#pragma once
// The plot's two axes chosen from the figures alone: the value scale with its grid lines,
// and the date ticks. No drawing here.
#include <vector>

#include "printouts/civil_date.h"
#include "printouts/plot_picture.h"

namespace heliovel {

// NiceStep: a step of 1, 2 or 5 times a power of ten that cuts range (> 0) into about
// `parts` intervals.
double NiceStep(double range, double parts);

// ChooseValueScale: whole steps (NiceStep of about kScaleSteps parts) around every value of
// the curves (at least one curve with one value; km/h); a range flatter than kSmallestRange
// is widened by that much each way first.
PlotValueScale ChooseValueScale(const std::vector<PlotCurve>& curves);

// ScaleGridLines: a grid line at every step of scale from low to high, labelled in the
// program's number text without its sign blank, each the whole multiple of the step nearest
// the line (a value within half a step of 0 reads 0).
std::vector<PlotGridLine> ScaleGridLines(const PlotValueScale& scale);

// ChooseDateTicks: ticks at the first point of a day (slot position day * slotsPerDay + 0.5;
// slotsPerDay is 24 for a scan, 1 for an overview), labelled "MMM D": every 1, 2, 5, 7, 10
// or 14 days, the fewest that stand kMinTickSpacing pixels apart at pixelsPerDay. When even
// 14 days stand closer, at the first of every few months (1, 2, 3, 6, 12, 24, ... counted
// from year 0), labelled "MMM". The first tick of each year also carries the year.
std::vector<PlotDateTick> ChooseDateTicks(const std::vector<CivilDate>& dates, double pixelsPerDay,
                                          double slotsPerDay);

}  // namespace heliovel
