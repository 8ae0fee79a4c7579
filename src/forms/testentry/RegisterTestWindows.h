#pragma once

// Sets the services that open the test data form and the BMI update dialog.
void RegisterTestWindows();
