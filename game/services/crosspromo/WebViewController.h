#pragma once
// Stand-in for the bridge to the web-view pages (more games, exit page): until the bridge exists,
// a request only logs which page was asked for.

namespace tf {

class WebViewController {
 public:
  WebViewController() = delete;

  static void ShowMoreGames();
};

}  // namespace tf
