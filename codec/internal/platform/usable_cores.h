// How many cores the process may run on.
#pragma once

namespace vorsel::codec::platform {

// The cores in the process's affinity mask (`taskset`, a container's cpuset,
// `start /affinity`): more threads than these only wait for each other.
// The online cores where the system does not tell; 0 when nothing tells.
unsigned UsableCores();

}  // namespace vorsel::codec::platform
