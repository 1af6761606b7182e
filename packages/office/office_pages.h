#pragma once
// The office's page names: "OfficePage", which the desktop shell's office section and the compact
// layout's office tab embed.
void registerOfficePages();
