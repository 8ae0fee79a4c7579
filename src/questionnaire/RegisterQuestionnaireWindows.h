#pragma once

// Sets Services::ShowQuestionnaire: shows the questionnaire window modally on Module1::tmpSubject and
// returns when it has closed.
void RegisterQuestionnaireWindows();
