#pragma once
// Lets the chat's background services (alerts, call history) see conversations as the list shows
// them: muted as the kept list knows it, titled by the rows' rule, and the conversations it lists
// (so call history need not fetch them again).
void installChatListLookups();
