"""Prints what the program's database holds as JSON: the gestures (newest first) and the
application-state values, read with python's own sqlite3 module, read-only.

  database.py <glidemark.db>
"""

import json
import sqlite3
import sys


def main():
    path = sys.argv[1]
    connection = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    connection.row_factory = sqlite3.Row
    bindings = [
        {
            "name": row["name"],
            "enabled": bool(row["enabled"]),
            "points": json.loads(row["points_json"]),
            "breaks": json.loads(row["stroke_breaks_json"]),
            "action": json.loads(row["action_json"]),
            "threshold": row["threshold"],
            "rotation_invariant": bool(row["rotation_invariant"]),
            "use_count": row["use_count"],
        }
        for row in connection.execute("SELECT * FROM bindings ORDER BY created_at DESC, rowid DESC")
    ]
    state = {row["key"]: row["value"] for row in connection.execute("SELECT key, value FROM app_state")}
    print(json.dumps({"bindings": bindings, "state": state}))


if __name__ == "__main__":
    main()
