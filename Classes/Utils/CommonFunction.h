#pragma once

class CommonFunction {
  public:
    // The app's release date, 2013-09-09 00:00:00 local time, in seconds since 1970 (-1 when
    // the C library cannot represent it).
    static int getEntryReleaseDate();
};
