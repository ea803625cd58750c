#pragma once
// The printout laid out for people and for scripts: the printout and its words, the text form
// (80 columns, a block of columns per site) with its pages for the printer, and the CSV.
#include "printouts/csv_form.h"
#include "printouts/printout.h"
#include "printouts/text_form.h"
