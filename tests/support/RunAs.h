// Runs a piece of a test as another local user: in a forked child that drops to the given user and
// group ids (supplementary groups as given) before it runs the body. The tests run as root; this is
// how they see what an ordinary account, or a member of a group, may and may not do. The ids need
// no account in the password database unless the body looks one up.
#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

namespace orvtest {

// The child's exit status: the body's result (0..255), 126 when the ids could not be taken, 125
// when the body threw, 124 when the child was killed by a signal; -1 when fork failed. The body
// runs in the child only: what it changes of the process (environment, memory) does not come back.
int RunAs(uid_t uid, gid_t gid, const std::function<int()>& body, const std::vector<gid_t>& groups = {});

// A user id that no account of this machine has (from 60000 down), for an "other user" who
// needs no name; 0 when none is free.
uid_t UnusedUid();

}  // namespace orvtest
