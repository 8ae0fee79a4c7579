/*
 * Wires the application's chart services to the selection and chart windows, so that other code
 * opens and closes them only through Services.
 */
#include "chart/RegisterChartWindows.h"

#include "app/Services.h"
#include "chart/frmChart.h"
#include "chart/frmSelChart.h"

void RegisterChartWindows() {
    Services::ShowChartSelection = [] { frmSelChart::ShowModal(); };
    Services::ShowChart = [] { frmChart::ShowModal(); };
    Services::CloseChart = [] { frmChart::CloseExisting(); };
}
