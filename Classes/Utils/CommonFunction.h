#pragma once

class CommonFunction {
  public:
    // The app's release date, 2013-09-09 00:00:00 local time, in seconds since 1970.
    static int getEntryReleaseDate();
};
