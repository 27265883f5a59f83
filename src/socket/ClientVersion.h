#pragma once

// The client's version (the project's), which the evaluation service checks at every login.
inline constexpr char ClientVersion[] = BRIVEL_CLIENT_VERSION;
