#pragma once

// Sets the services that open the chart selection and the chart window and close the chart window.
void RegisterChartWindows();
