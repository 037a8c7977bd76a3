#pragma once

namespace wiring {
// Installs the windows as the implementations of the interfaces the model
// reaches them through, and their part of Globals::releaseAll. Called once
// at start-up, before the model runs.
void install();
} // namespace wiring
