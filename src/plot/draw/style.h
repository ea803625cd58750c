#pragma once
// The plot's look in one place: picture size, frame margins, fonts, colours, line widths
// and the pixel offsets of labels and symbols. Every size is in pixels (the SVG's unit).
#include <cstddef>

namespace heliovel::plot_style {

struct Rgb {
  double r, g, b;  // 0..255 each
};

// The picture; paper white, words and frame black.
inline constexpr double kWidth = 1000;
inline constexpr double kHeight = 700;
inline constexpr char kFontFace[] = "DejaVu Sans";

// The frame's margins from the picture's edges; its top follows the legend and the apsis
// labels' rows.
inline constexpr double kFrameLeft = 80;
inline constexpr double kFrameRightMargin = 24;
inline constexpr double kFrameBottomMargin = 64;

// The panels, one over the other: the velocities, and with two sites or more the differences
// from site 1, each panel's height by its weight.
inline constexpr double kPanelGap = 14;
inline constexpr double kVelocityPanelWeight = 0.62;
inline constexpr double kDifferencePanelWeight = 0.38;
inline constexpr double kDifferenceScaleSteps = 4;
inline constexpr double kDifferenceLineWidth = 1.5;  // thinner than a velocity curve
inline constexpr Rgb kMatchBandColour{60, 60, 60};
inline constexpr double kMatchBandAlpha = 0.18;

// Windows of more days than this are drawn as ranges (lowest to highest) of each day, or of
// whole days a pixel column where the days outnumber the columns.
inline constexpr double kRangesAfterDays = 42;
inline constexpr double kBandAlpha = 0.3;
inline constexpr double kBandEdgeWidth = 1;

// Apsis markers only while the window spans no more than this many years (more would fill
// the picture with lines).
inline constexpr int kMostApsisYears = 25;

// Font sizes.
inline constexpr double kTitleFontSize = 16;
inline constexpr double kLegendFontSize = 12;
inline constexpr double kLabelFontSize = 11;  // scale labels, dates, apsis labels
inline constexpr double kAxisTitleFontSize = 12;

// The title, above the legend.
inline constexpr double kTitleX = 80;
inline constexpr double kTitleBaseline = 24;

// The legend: rows of items from the frame's left edge, wrapped at its right edge.
inline constexpr double kLegendFirstBaseline = 46;
inline constexpr double kLegendRowHeight = 18;
inline constexpr double kLegendSymbolWidth = 30;  // room for a symbol before its words
inline constexpr double kLegendItemGap = 22;      // after an item's words
inline constexpr double kLegendLineLength = 24;
inline constexpr double kLegendLineRise = 4;  // a line symbol above the baseline
inline constexpr double kLegendLineWidth = 2;
inline constexpr double kLegendDash = 4;
inline constexpr double kLegendShadeWidth = 24;
inline constexpr double kLegendShadeHeight = 12;
inline constexpr double kLegendShadeRise = 10;  // the shade's top above the baseline
inline constexpr double kLegendToFrame = 12;    // last legend baseline to what follows

// The value scale: about this many steps over the frame's height.
inline constexpr double kScaleSteps = 6;
inline constexpr double kSmallestRange = 1;    // a flatter range is widened by 1 each way
inline constexpr double kGridGrey = 0.88;      // of white
inline constexpr double kTimeGridGrey = 0.93;  // the lines at the date ticks
inline constexpr double kGridLineWidth = 1;
inline constexpr double kScaleLabelGap = 6;   // label's end to the frame
inline constexpr double kScaleLabelDrop = 4;  // label's baseline below its grid line

// Date ticks: at least this many pixels apart.
inline constexpr double kMinTickSpacing = 64;
inline constexpr double kTickLength = 5;
inline constexpr double kDateLabelDrop = 18;  // below the frame
inline constexpr double kYearLabelDrop = 31;

// Axis titles.
inline constexpr double kXTitleRise = 12;  // baseline above the picture's bottom
inline constexpr double kYTitleX = 20;

// Perihelion and aphelion markers: the real ones solid, the classic model's dashed; their
// labels in rows above the velocity panel, a label with no room left out.
inline constexpr Rgb kApsisColour{90, 90, 90};
inline constexpr Rgb kRealApsisColour{178, 34, 34};
inline constexpr double kApsisDash[] = {6, 4};
inline constexpr double kApsisLineWidth = 1.5;
inline constexpr double kApsisLabelGap = 4;  // from the marker line, and between labels
inline constexpr int kApsisLabelRows = 2;
inline constexpr double kApsisLabelRowHeight = 14;
inline constexpr double kLabelGap = 8;  // between date labels

// Curves, one colour per site, repeated after ten sites.
inline constexpr Rgb kSiteColours[] = {{31, 119, 180},  {255, 127, 14}, {44, 160, 44},   {214, 39, 40},
                                       {148, 103, 189}, {140, 86, 75},  {227, 119, 194}, {127, 127, 127},
                                       {188, 189, 34},  {23, 190, 207}};
inline constexpr std::size_t kSiteColourCount = sizeof kSiteColours / sizeof kSiteColours[0];
inline constexpr double kCurveLineWidth = 2;
inline constexpr double kCurveDash = 5;
inline constexpr double kCurveDots[] = {1, 4};  // the Moon's curves

// Matched spans: a scan's hours at full strength, an overview's days from 0.2 (one hour) to
// 1 (every hour).
inline constexpr Rgb kMatchShade{255, 226, 140};
// The matched spans between the hours and the ticks at their crossings.
inline constexpr Rgb kSpanShade{120, 200, 120};
inline constexpr double kSpanAlpha = 0.45;
inline constexpr Rgb kSpanTickColour{0, 110, 0};
inline constexpr double kSpanTickWidth = 1;
inline constexpr double kSpanTickHalf = 6;
inline constexpr double kMatchLeastAlpha = 0.2;
inline constexpr double kMatchAlphaPerShare = 0.8;

// The frame.
inline constexpr double kFrameLineWidth = 1;

}  // namespace heliovel::plot_style
