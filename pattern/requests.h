#pragma once

// The requests that a list passes to its form (and a caller to a pick list) in
// rt::GLOBALREQUEST, and the answers that come back in rt::GLOBALRESPONSE.

namespace pattern {

inline constexpr int insertRecord = 1;
inline constexpr int changeRecord = 2;
inline constexpr int deleteRecord = 3;
inline constexpr int selectRecord = 4;
inline constexpr int viewRecord = 6;

inline constexpr int requestCompleted = 1;
inline constexpr int requestCancelled = 2;

} // namespace pattern
