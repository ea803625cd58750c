#pragma once
// The plot's two axes chosen from the figures alone: the value scale with its grid lines,
// and the date ticks. No drawing here.
#include <vector>

#include "figures/civil_date.h"
#include "plot/draw/picture.h"

namespace heliovel {

// NiceStep: a step of 1, 2 or 5 times a power of ten that cuts range (> 0) into about
// `parts` intervals.
double NiceStep(double range, double parts);

// ChooseValueScale: whole steps (NiceStep of about `steps` parts) around the values from low
// to high (km/h); a range flatter than kSmallestRange is widened by that much each way first.
PlotValueScale ChooseValueScale(double low, double high, double steps = plot_style::kScaleSteps);

// ScaleGridLines: a grid line at every step of scale from low to high, labelled in the
// program's number text without its sign blank, each the whole multiple of the step nearest
// the line (a value within half a step of 0 reads 0).
std::vector<PlotGridLine> ScaleGridLines(const PlotValueScale& scale);

// ChooseUtcTicks: ticks at 00:00 UTC of the days firstDay to lastDay (days from 1970-01-01),
// at u = 24 * (day - originDay) hours, labelled "MMM D": every 1, 2, 5, 7, 10 or 14 days from
// firstDay, the fewest that stand kMinTickSpacing pixels apart at pixelsPerDay. When even 14
// days stand closer, at the first of every few months (1, 2, 3, 6, 12, 24, ... counted from
// year 0), labelled "MMM". The first tick of each year also carries the year.
std::vector<PlotDateTick> ChooseUtcTicks(long long firstDay, long long lastDay, long long originDay,
                                         double pixelsPerDay);

}  // namespace heliovel
