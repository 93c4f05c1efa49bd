#pragma once
// What a tutorial action answers when its sequence asks it to go on.
enum class TaskStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };
