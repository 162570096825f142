SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Consolidation to try: the group's standard chart of this year in the
-- consolidation database (scripts/db-load sets @velmora_consolidation), the
-- holding's company row that heads the consolidated statements, this demo
-- branch's mapping onto the standard chart, and the groups.
--
-- The standard chart keeps some of the branch's accounts as they are (the
-- class headings, retained earnings, the income tax), which map to
-- themselves; the others have other codes or names there and get a mapping
-- row of their main account ("MappingPerkiraan", as the mapping form writes
-- them), which their sub-accounts follow.
--
-- Every demo database joins "Semua" and "Larvoseta" (and "Ventok", whose
-- heading comes from the database dbvesko); the first one loaded is the
-- holding's own company, so only the ones loaded after it
-- (`scripts/db setup --database NAME`) join the groups "...TanpaDrevanholt".
-- "Orvado" has no company, to see its refusal. Rows already present are left
-- as they are. A branch loaded without its consolidation database on the
-- server gets only its mapping rows.

SET @velmora_demo_kons_ada = (SELECT COUNT(*) FROM information_schema.SCHEMATA
                               WHERE SCHEMA_NAME = IFNULL(@velmora_consolidation, ''));

SET @velmora_demo_kons = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_consolidation, '`', '``'), '`.mperkiraan',
  ' (Tahun, Kode_perk, Nama_perk, Saldo_awal, Neraca, DK, Sub) SELECT YEAR(CURDATE()), v.k, v.n, 0,',
  ' CASE WHEN CHAR_LENGTH(v.k) = 6 THEN 2 WHEN v.k LIKE ''_00'' THEN 0 ELSE 1 END, v.dk, '''' FROM (',
  '           SELECT ''100'' AS k, ''AKTIVA'' AS n, ''D'' AS dk',
  ' UNION ALL SELECT ''110'', ''Kas dan Setara Kas'', ''D''',
  ' UNION ALL SELECT ''120'', ''Piutang Usaha'', ''D''',
  ' UNION ALL SELECT ''130'', ''Persediaan'', ''D''',
  ' UNION ALL SELECT ''140'', ''Aktiva Tetap Bersih'', ''D''',
  ' UNION ALL SELECT ''200'', ''KEWAJIBAN'', ''K''',
  ' UNION ALL SELECT ''210'', ''Hutang Usaha'', ''K''',
  ' UNION ALL SELECT ''220'', ''Hutang Lain-lain'', ''K''',
  ' UNION ALL SELECT ''230'', ''Hutang Pajak'', ''K''',
  ' UNION ALL SELECT ''300'', ''MODAL'', ''K''',
  ' UNION ALL SELECT ''310'', ''Modal'', ''K''',
  ' UNION ALL SELECT ''320'', ''Laba Ditahan'', ''K''',
  ' UNION ALL SELECT ''321'', ''Laba Ditahan'', ''K''',
  ' UNION ALL SELECT ''321001'', ''Laba Ditahan Tahun Lalu'', ''K''',
  ' UNION ALL SELECT ''321002'', ''Laba Tahun Berjalan'', ''K''',
  ' UNION ALL SELECT ''330'', ''Laba Berjalan'', ''K''',
  ' UNION ALL SELECT ''400'', ''PENDAPATAN'', ''K''',
  ' UNION ALL SELECT ''410'', ''Penjualan'', ''K''',
  ' UNION ALL SELECT ''420'', ''Pendapatan Lain-lain'', ''K''',
  ' UNION ALL SELECT ''500'', ''HARGA POKOK DAN BIAYA BUNGA'', ''D''',
  ' UNION ALL SELECT ''510'', ''Harga Pokok Penjualan'', ''D''',
  ' UNION ALL SELECT ''520'', ''Biaya Bunga'', ''D''',
  ' UNION ALL SELECT ''600'', ''BEBAN'', ''D''',
  ' UNION ALL SELECT ''610'', ''Beban Operasional'', ''D''',
  ' UNION ALL SELECT ''620'', ''Beban Penyusutan'', ''D''',
  ' UNION ALL SELECT ''690'', ''Pajak Penghasilan'', ''D''',
  ' UNION ALL SELECT ''690001'', ''Taksiran Pajak Penghasilan'', ''D''',
  ') v');
SET @velmora_demo_kons = IF(@velmora_demo_kons_ada = 1, @velmora_demo_kons, 'DO 0');
PREPARE velmora_demo_stmt FROM @velmora_demo_kons;
EXECUTE velmora_demo_stmt;

SET @velmora_demo_kons = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_consolidation, '`', '``'), '`.mKonfigurasi',
  ' (idKonfigurasi, NamaPerusahaan, AlamatKantor, KotaTdTgn, Telepon, NmNeraca, JbtNeraca)',
  ' VALUES (1, ''PT GRUP LARVOSETA'', ''Jl. Pandanaran 88'', ''Semarang'', ''024-8450000'',',
  ' ''PT GRUP LARVOSETA'', ''Direktur Utama'')');
SET @velmora_demo_kons = IF(@velmora_demo_kons_ada = 1, @velmora_demo_kons, 'DO 0');
PREPARE velmora_demo_stmt FROM @velmora_demo_kons;
EXECUTE velmora_demo_stmt;

-- The groups: the holding's "...TanpaDrevanholt" groups only for a database
-- loaded after the first one.
SET @velmora_demo_kons = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_consolidation, '`', '``'), '`.tm_grup_konsolidasi (Grup, DatabaseName)',
  ' SELECT g.Grup, DATABASE() FROM (SELECT ''AllTanpaDrevanholt'' AS Grup UNION ALL SELECT ''LarvosetaTanpaDrevanholt'') g',
  ' WHERE EXISTS (SELECT 1 FROM `', REPLACE(@velmora_consolidation, '`', '``'), '`.tm_grup_konsolidasi a',
  '  WHERE a.Grup = ''All'' AND a.DatabaseName <> DATABASE())');
SET @velmora_demo_kons = IF(@velmora_demo_kons_ada = 1, @velmora_demo_kons, 'DO 0');
PREPARE velmora_demo_stmt FROM @velmora_demo_kons;
EXECUTE velmora_demo_stmt;
SET @velmora_demo_kons = CONCAT(
  'INSERT IGNORE INTO `', REPLACE(@velmora_consolidation, '`', '``'), '`.tm_grup_konsolidasi (Grup, DatabaseName)',
  ' VALUES (''All'', DATABASE()), (''Larvoseta'', DATABASE()), (''Ventok'', DATABASE())');
SET @velmora_demo_kons = IF(@velmora_demo_kons_ada = 1, @velmora_demo_kons, 'DO 0');
PREPARE velmora_demo_stmt FROM @velmora_demo_kons;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

-- The branch's mapping of its main accounts that the standard chart keeps
-- under another code or name.
INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, KetNilai)
SELECT 'MappingPerkiraan', v.s, v.k, v.n
FROM (
            SELECT '111' AS k, '110' AS s, 'Kas dan Setara Kas' AS n
  UNION ALL SELECT '119', '110', 'Kas dan Setara Kas'
  UNION ALL SELECT '112', '120', 'Piutang Usaha'
  UNION ALL SELECT '113', '130', 'Persediaan'
  UNION ALL SELECT '114', '130', 'Persediaan'
  UNION ALL SELECT '121', '140', 'Aktiva Tetap Bersih'
  UNION ALL SELECT '150', '140', 'Aktiva Tetap Bersih'
  UNION ALL SELECT '211', '220', 'Hutang Lain-lain'
  UNION ALL SELECT '212', '210', 'Hutang Usaha'
  UNION ALL SELECT '214', '230', 'Hutang Pajak'
  UNION ALL SELECT '250', '220', 'Hutang Lain-lain'
  UNION ALL SELECT '311', '310', 'Modal'
  UNION ALL SELECT '411', '420', 'Pendapatan Lain-lain'
  UNION ALL SELECT '412', '410', 'Penjualan'
  UNION ALL SELECT '413', '420', 'Pendapatan Lain-lain'
  UNION ALL SELECT '450', '420', 'Pendapatan Lain-lain'
  UNION ALL SELECT '511', '520', 'Biaya Bunga'
  UNION ALL SELECT '512', '510', 'Harga Pokok Penjualan'
  UNION ALL SELECT '550', '510', 'Harga Pokok Penjualan'
  UNION ALL SELECT '611', '610', 'Beban Operasional'
  UNION ALL SELECT '650', '620', 'Beban Penyusutan'
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall s WHERE s.Groups = 'MappingPerkiraan' AND s.NilaiChar = v.k);
