#pragma once

// Registers the engine's types that travel through queued connections and signal spies.
void registerEngineMetaTypes();
