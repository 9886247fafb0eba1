// One running program per user and desktop login: a second start hands its request to
// the first over a local socket in the user's runtime folder (mode 0600, peers of the
// same user only) and ends. Only open, print and quit pass; everything else is refused.
#pragma once

#include <string>
#include <vector>

namespace lv {

enum class InstanceRequest { Open, Print, Quit };

// The desktop login's display as a file-name part (":1.0" -> "_1").
std::string instance_display_key();
// The socket's path: $XDG_RUNTIME_DIR/lettrovane-<display>.socket, or the same name in a
// private 0700 folder of the user under the temporary folder when the runtime folder is
// not set. Keyed by the display, so another desktop login of the same user never takes
// this login's documents.
std::string instance_socket_path();
enum class InstanceAnswer {
    Taken,     // a running program took the request
    NoProgram, // nothing listens: this start is the program
    NoAnswer,  // a program listens but did not take the request in time
};
// Sends the request to the running program and waits a little for its answer.
InstanceAnswer send_to_running_instance(InstanceRequest request, const std::vector<std::string>& files);
// Starts listening (false when another program listens already or the socket cannot be
// made). Requests that arrive become Apple events on the program's queue.
bool start_instance_server();
// Takes the requests waiting on the socket (the toolbox's timer calls it); the count.
int poll_instance_server();
void stop_instance_server();

// A request's bytes: the verb, then each file's absolute path, each ended by a zero byte.
std::string encode_instance_request(InstanceRequest request, const std::vector<std::string>& files);
// False for any verb but open, print and quit, for a path that is not absolute, and for
// malformed bytes.
bool decode_instance_request(const std::string& bytes, InstanceRequest& request, std::vector<std::string>& files);

}
