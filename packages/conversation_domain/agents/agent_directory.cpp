/*
 * Builds the shared directory on first use, with its hooks empty.
 */
#include "conversation_domain/agents/agent_directory.h"

AgentDirectory& AgentDirectory::instance() {
  static AgentDirectory directory;
  return directory;
}
