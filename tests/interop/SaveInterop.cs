// Writes and reads the two save records with .NET's own BinaryFormatter, for the interop tests and the
// save benchmark. Built in two layouts: by default with another library name, another member order and
// another list capacity than the game uses; with -define:GAME_LAYOUT exactly as the game lays them out.
//   write-save FILE key=value...       (lists as comma-separated ids)
//   write-analytics FILE key=value...
//   read FILE                          (prints every field as key=value)
//   bench N                            (prints nanoseconds per save-and-read-back of 50 ids)
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable] public abstract class SaveDataBase {
    public string startDate;
    public string lastLaunchDate;
}

[Serializable] public class SaveData : SaveDataBase {
#if GAME_LAYOUT
    public int Level;
    public int Money;
    public string EquippedGunID = "";
    public string EquippedSkinID = "";
    public List<string> UnlockedGunsID = new List<string>();
    public List<string> UnlockedSkinsID = new List<string>();
#else
    public List<string> UnlockedSkinsID = new List<string>(7);
    public string EquippedSkinID = "";
    public int Money;
    public List<string> UnlockedGunsID = new List<string>(7);
    public string EquippedGunID = "";
    public int Level;
#endif
}

[Serializable] public abstract class GameSaveBase {
    public long LastLoadTime;
    public long LastSaveTime;
}

[Serializable] public class AnalyticsSave : GameSaveBase {
#if GAME_LAYOUT
    public bool GameLauched;
    public long GameLauchedTime;
    public int NumSessions;
    public long LastOnlineTime;
    public long SessionStartTime;
    public bool CurrentLevelStarted;
    public long CurrentLevelStartTime;
    public double CurrentLevelTotalPlaytime;
#else
    public double CurrentLevelTotalPlaytime;
    public long CurrentLevelStartTime;
    public bool CurrentLevelStarted;
    public long SessionStartTime;
    public long LastOnlineTime;
    public int NumSessions;
    public long GameLauchedTime;
    public bool GameLauched;
#endif
}

// Our records name another library; map them to the classes here by class name alone.
sealed class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        if (typeName == "SaveData") return typeof(SaveData);
        if (typeName == "AnalyticsSave") return typeof(AnalyticsSave);
        return null;
    }
}

static class Program {
    static BinaryFormatter Formatter() { return new BinaryFormatter { Binder = new AnyLibraryBinder() }; }

    static Dictionary<string, string> Values(string[] args) {
        var d = new Dictionary<string, string>();
        for (int i = 2; i < args.Length; ++i) {
            int eq = args[i].IndexOf('=');
            d[args[i].Substring(0, eq)] = args[i].Substring(eq + 1);
        }
        return d;
    }

    // Interned, so equal texts are one object and BinaryFormatter writes them once, as the game would.
    static string Str(Dictionary<string, string> v, string key, string fallback) {
        string s;
        return v.TryGetValue(key, out s) ? string.Intern(s) : fallback;
    }

    static void Fill(List<string> list, Dictionary<string, string> v, string key) {
        string s;
        if (!v.TryGetValue(key, out s) || s.Length == 0) return;
        foreach (var id in s.Split(',')) list.Add(string.Intern(id));
    }

    static long Long(Dictionary<string, string> v, string key) {
        string s;
        return v.TryGetValue(key, out s) ? long.Parse(s, CultureInfo.InvariantCulture) : 0;
    }

    static SaveData MakeSave(Dictionary<string, string> v) {
        var s = new SaveData();
        s.Level = (int)Long(v, "Level");
        s.Money = (int)Long(v, "Money");
        s.EquippedGunID = Str(v, "EquippedGunID", s.EquippedGunID);
        s.EquippedSkinID = Str(v, "EquippedSkinID", s.EquippedSkinID);
        Fill(s.UnlockedGunsID, v, "UnlockedGunsID");
        Fill(s.UnlockedSkinsID, v, "UnlockedSkinsID");
        s.startDate = Str(v, "startDate", null);
        s.lastLaunchDate = Str(v, "lastLaunchDate", null);
        return s;
    }

    static AnalyticsSave MakeAnalytics(Dictionary<string, string> v) {
        var a = new AnalyticsSave();
        a.GameLauched = Long(v, "GameLauched") != 0;
        a.GameLauchedTime = Long(v, "GameLauchedTime");
        a.NumSessions = (int)Long(v, "NumSessions");
        a.LastOnlineTime = Long(v, "LastOnlineTime");
        a.SessionStartTime = Long(v, "SessionStartTime");
        a.CurrentLevelStarted = Long(v, "CurrentLevelStarted") != 0;
        a.CurrentLevelStartTime = Long(v, "CurrentLevelStartTime");
        string t;
        if (v.TryGetValue("CurrentLevelTotalPlaytime", out t))
            a.CurrentLevelTotalPlaytime = double.Parse(t, CultureInfo.InvariantCulture);
        a.LastLoadTime = Long(v, "LastLoadTime");
        a.LastSaveTime = Long(v, "LastSaveTime");
        return a;
    }

    static void Print(object o) {
        var s = o as SaveData;
        if (s != null) {
            Console.WriteLine("type=SaveData");
            Console.WriteLine("Level=" + s.Level);
            Console.WriteLine("Money=" + s.Money);
            Console.WriteLine("EquippedGunID=" + s.EquippedGunID);
            Console.WriteLine("EquippedSkinID=" + s.EquippedSkinID);
            Console.WriteLine("UnlockedGunsID=" + string.Join(",", s.UnlockedGunsID));
            Console.WriteLine("UnlockedSkinsID=" + string.Join(",", s.UnlockedSkinsID));
            Console.WriteLine("startDate=" + s.startDate);
            Console.WriteLine("lastLaunchDate=" + s.lastLaunchDate);
            return;
        }
        var a = (AnalyticsSave)o;
        Console.WriteLine("type=AnalyticsSave");
        Console.WriteLine("GameLauched=" + (a.GameLauched ? 1 : 0));
        Console.WriteLine("GameLauchedTime=" + a.GameLauchedTime);
        Console.WriteLine("NumSessions=" + a.NumSessions);
        Console.WriteLine("LastOnlineTime=" + a.LastOnlineTime);
        Console.WriteLine("SessionStartTime=" + a.SessionStartTime);
        Console.WriteLine("CurrentLevelStarted=" + (a.CurrentLevelStarted ? 1 : 0));
        Console.WriteLine("CurrentLevelStartTime=" + a.CurrentLevelStartTime);
        Console.WriteLine("CurrentLevelTotalPlaytime=" + a.CurrentLevelTotalPlaytime.ToString("R", CultureInfo.InvariantCulture));
        Console.WriteLine("LastLoadTime=" + a.LastLoadTime);
        Console.WriteLine("LastSaveTime=" + a.LastSaveTime);
    }

    static void Bench(int n) {
        var s = new SaveData { Level = 12, Money = 34567, EquippedGunID = "gun_10", EquippedSkinID = "skin_3" };
        for (int i = 0; i < 50; ++i) s.UnlockedGunsID.Add("gun_" + i);
        s.UnlockedSkinsID.Add("skin_3");
        s.startDate = "-8584866275964775808";
        s.lastLaunchDate = "-8584866275964775807";
        var f = Formatter();
        var ms = new MemoryStream();
        int check = 0;
        for (int round = 0; round < 2; ++round) {  // the first round warms up the JIT
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < n; ++i) {
                ms.SetLength(0);
                f.Serialize(ms, s);
                ms.Position = 0;
                check += ((SaveData)f.Deserialize(ms)).UnlockedGunsID.Count;
            }
            watch.Stop();
            if (round == 1) Console.WriteLine((watch.Elapsed.TotalMilliseconds * 1e6 / n).ToString("R", CultureInfo.InvariantCulture));
        }
        if (check == 0) Console.WriteLine("unexpected");
    }

    static int Main(string[] args) {
        try {
            switch (args[0]) {
                case "write-save":
                case "write-analytics": {
                    object o = args[0] == "write-save" ? (object)MakeSave(Values(args)) : MakeAnalytics(Values(args));
                    using (var fs = File.Create(args[1])) Formatter().Serialize(fs, o);
                    return 0;
                }
                case "read":
                    using (var fs = File.OpenRead(args[1])) Print(Formatter().Deserialize(fs));
                    return 0;
                case "bench": Bench(int.Parse(args[1])); return 0;
            }
        } catch (Exception e) {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 2;
        }
        Console.Error.WriteLine("unknown command");
        return 1;
    }
}
