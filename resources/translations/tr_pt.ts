<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AboutWidget</name>
    <message>
        <source>Version number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software download page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Made by the PokerBrivel team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>License agreement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BetSizeTabs</name>
    <message>
        <source>BET SIZE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Pot</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BlindAction</name>
    <message>
        <source>small</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>big</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>extra</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Card</name>
    <message>
        <source>ace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>two</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>three</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>four</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>five</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>six</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seven</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>queen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>king</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>twos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>threes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sixes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sevens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jacks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>queens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CardRangelButton</name>
    <message>
        <source>EDIT YOUR RANGE</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClientStartup</name>
    <message>
        <source>Software is already running.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CustomManager</name>
    <message>
        <source>CUSTOM</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EvaluationWindow</name>
    <message>
        <source>Waiting for you to move...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EVALUATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No evaluation available for this decision.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PokerBrivel&apos;s advice</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FreezeoutManager</name>
    <message>
        <source>&lt;b&gt;FREEZEOUT&lt;/b&gt;&lt;br&gt;&lt;b&gt;Starting Chips&lt;/b&gt; %1 BB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Ante&lt;/b&gt; On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Speed&lt;/b&gt; %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The PokerBrivel Training Freezeout is over. Close the table to start another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REMATCH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 chips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You won the freezeout. Your result: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are out of the freezeout. Your result: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GameSelector</name>
    <message>
        <source>POKERBRIVEL
TRAINING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How do you want to train?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FREEZEOUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CASH GAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUSTOM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Learn more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Players</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting Chips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turbo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blinds Change Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Rake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blinds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buy-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CAP table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-rebuy to max threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Raise situations only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick your seat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D+SB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can only play %1 tables at the same time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You still have some tables opened. Are you sure you want to close them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NO</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HandStrengthWindow</name>
    <message>
        <source>No evaluation available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SHOWDOWN STRENGTH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WEAK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STRONG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BETTING STRENGTH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BET SIZE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VALUE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MEDIUM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BLUFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no betting action available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick start guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signing in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training: choosing a game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The table and the bet controls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live advice and the error page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The hand-strength panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last hand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenario (coming)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import and analyze (coming)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My evolution (coming)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FORWARD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PokerBrivel 4 Help - %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginWindow</name>
    <message>
        <source>Artificial Intelligence Poker Training Tool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter your email and password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be created, so your hand histories cannot be saved. Check that your home folder can be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software update required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are running an old version of PokerBrivel, you need to update it to get back in business.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UPDATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This computer has no secret store: only your email is remembered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your account is kept by the PokerBrivel server on this computer, not on the web site. To give it a new password, run this command in a terminal and type the new password twice:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YOUR-EMAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Then sign in with the new password. If you run brivel-server yourself with --data, give the command the same --data option.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>TRAINING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCENARIO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IMPORT &amp;&amp; ANALYZE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MY EVOLUTION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick start guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What&apos;s new</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By clicking on RESET, all the hands imported and any statistics information like for example the error rate, will be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RESET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is nothing to reset: no hands or statistics are stored yet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlayerRank</name>
    <message>
        <source>high card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one pair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>two pairs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>three of a kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>straight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flush</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> high</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>full house</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> full of </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>four of a kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>straight flush</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PokerButtons</name>
    <message>
        <source>FOLD</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PokerHandNL</name>
    <message>
        <source>Hold&apos;em No Limit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PokerMainWindow</name>
    <message>
        <source>END SESSION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Hand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LIVE ADVICE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On demand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blunders only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really want to end this session?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>n/a</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This session&apos;s score: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hands played: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Session summary&lt;/b&gt;
Hands played: %1
Result: %2
Decisions judged: %3
Errors: %4
Blunders: %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PokerRound</name>
    <message>
        <source>Preflop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>River</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>raises</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>raise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uncalled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/5 Pot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/4 Pot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/3 Pot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/2 Pot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2/3 Pot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3/4 Pot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 Pot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All-in</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PokerUtils</name>
    <message>
        <source>no ante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>J</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1o</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turbo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slow</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PokerWindow</name>
    <message>
        <source>TOTAL POT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EDIT SCENARIO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUTO START NEXT HAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEAL</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreFlop</name>
    <message>
        <source>raises</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>raise</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1 ALL-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 POT</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RangeCardSelector</name>
    <message>
        <source>Your Hand Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add or remove cards to customize your range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PAIRS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SUITED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFFSUITED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DONE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your hand range is empty, would you like to select all cards instead?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionManager</name>
    <message>
        <source>hero</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>brivel%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Blinds&lt;/b&gt; %1/%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Buy-in&lt;/b&gt; %1 BB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Ante&lt;/b&gt; %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CASH GAME</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SocketConnection</name>
    <message>
        <source>Login attempt failed. Please check your email/password and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unfortunately our system encountered a problem and is unable to process your request. We apologise for the inconvenience caused and ask you to try again later or please contact us on </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. We will do our best to resolve this issue in a timely manner.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unfortunately our system encountered a problem and is unable to log you in. We apologise for the inconvenience caused and ask you to please contact us on </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum number of simultaneous connections reached.
Please try again in a few minutes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal error [code: %1]. For additional assistance </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>please contact customer support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A connection problem occurred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The evaluation server could not prove its identity, so PokerBrivel does not use the connection:&lt;br&gt;%1&lt;br&gt;&lt;br&gt;Check that the certificate file &lt;b&gt;%2&lt;/b&gt; is the one of the server you connect to (setting ServerCertificate).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLOSE APP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RETRY</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemBrowser</name>
    <message>
        <source>No web browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No web browser could be opened for this page. To see it, open this address in a web browser:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COPY ADDRESS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TipButton</name>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TipsWidget</name>
    <message>
        <source>SHOW AUTOMATICALLY</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Triplet</name>
    <message>
        <source>EV</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TripletEvaluationWindow</name>
    <message>
        <source>&lt;p style=&quot;line-height:1.20&quot;&gt;Your move &lt;b&gt;%1&lt;/b&gt; was </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, best is to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 or </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR DETECTED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BLUNDER DETECTED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1 BB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateCheck</name>
    <message>
        <source>A new version of the software is available and it will be installed now.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ViewLastHandWidget</name>
    <message>
        <source>&lt;b&gt;Preflop&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Flop&lt;/b&gt; cards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Turn&lt;/b&gt; cards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;River&lt;/b&gt; cards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last hand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SmallBlind: %1 | BigBlind: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> | Ante: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GameId: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Seat %1&lt;/b&gt; %2 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;(dealer)&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Ante:&lt;/b&gt; %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;SmallBlind:&lt;/b&gt; %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;BigBlind:&lt;/b&gt; %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dealt cards to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &lt;b&gt;shows&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and &lt;b&gt;won&lt;/b&gt; %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &lt;b&gt;won&lt;/b&gt; %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
