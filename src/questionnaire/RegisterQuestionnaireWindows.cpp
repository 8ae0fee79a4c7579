/*
 * Binds the questionnaire service to opening the shared questionnaire window modally.
 */
#include "questionnaire/RegisterQuestionnaireWindows.h"

#include "app/Services.h"
#include "questionnaire/frmQnA.h"

void RegisterQuestionnaireWindows() {
    Services::ShowQuestionnaire = [] { frmQnA::ShowModal(); };
}
