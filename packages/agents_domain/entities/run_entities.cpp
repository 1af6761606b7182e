/*
 * Turns the approval enums into text in two forms: enumText gives the type and value name,
 * wireValue the service's spelling. The switches have no default, so a compiler that warns about
 * unhandled enumerators points here when one is added. The return after a switch is reached only
 * by a value matching no case and gives a null QString.
 */
#include "agents_domain/entities/run_entities.h"

QString enumText(ApprovalToolType type) {
  switch (type) {
    case ApprovalToolType::askUserQuestion:
      return QStringLiteral("ApprovalToolType.askUserQuestion");
    case ApprovalToolType::askUser:
      return QStringLiteral("ApprovalToolType.askUser");
    case ApprovalToolType::noteCreate:
      return QStringLiteral("ApprovalToolType.noteCreate");
    case ApprovalToolType::actionRequired:
      return QStringLiteral("ApprovalToolType.actionRequired");
  }
  return {};
}

QString enumText(ApprovalSeverityType type) {
  switch (type) {
    case ApprovalSeverityType::low:
      return QStringLiteral("ApprovalSeverityType.low");
    case ApprovalSeverityType::medium:
      return QStringLiteral("ApprovalSeverityType.medium");
    case ApprovalSeverityType::high:
      return QStringLiteral("ApprovalSeverityType.high");
  }
  return {};
}

// Approval payloads carry these spellings in tool and value.type, so they must match the service
// exactly.
QString wireValue(ApprovalToolType type) {
  switch (type) {
    case ApprovalToolType::askUserQuestion:
      return QStringLiteral("ask_user_question");
    case ApprovalToolType::askUser:
      return QStringLiteral("ask_user");
    case ApprovalToolType::noteCreate:
      return QStringLiteral("note_create");
    case ApprovalToolType::actionRequired:
      return QStringLiteral("action_required");
  }
  return {};
}

// Case matters: a payload with severity "HIGH" is read as having none.
QString wireValue(ApprovalSeverityType type) {
  switch (type) {
    case ApprovalSeverityType::low:
      return QStringLiteral("low");
    case ApprovalSeverityType::medium:
      return QStringLiteral("medium");
    case ApprovalSeverityType::high:
      return QStringLiteral("high");
  }
  return {};
}
