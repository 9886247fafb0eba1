// One running program per user: a second start hands its request to the first over a
// local socket in the user's runtime folder (mode 0600, peers of the same user only) and
// ends. Only open, print and quit pass; everything else is refused.
#pragma once

#include <string>
#include <vector>

namespace lv {

enum class InstanceRequest { Open, Print, Quit };

// The socket's path: $XDG_RUNTIME_DIR/lettrovane.socket, or a private folder of the user
// under the temporary folder when the runtime folder is not set.
std::string instance_socket_path();
// Sends the request to the running program; true when one took it.
bool send_to_running_instance(InstanceRequest request, const std::vector<std::string>& files);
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
