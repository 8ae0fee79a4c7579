#pragma once

#include "records/SubjectData.h"

#include <QString>

// How the client data form turns a client's fields into box texts and back, without the window.
namespace ClientRecordText {

// True when every field the form shows is empty, 0 or false: such a record opens as a new client
// (nothing loaded, "light" chosen). A record with any data, even without a last name, is loaded.
bool IsBlank(const SubjectData& subject);

// The age box's text: empty for 0 (or a value that is not a number), else the number's shortest text
// in plain digits.
QString AgeText(float age);

// The value Save stores from a number box: the number when the text is numeric, else 0.
float BoxValue(const QString& text);

} // namespace ClientRecordText
