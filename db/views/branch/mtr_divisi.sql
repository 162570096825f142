SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The divisions of this branch: the shared branch rows that name this
-- database and are split ("PecahDivisi" "Ya"), with their order. Routines
-- that split figures by division read them here, since a routine cannot be
-- given the shared database's name at run time; the loader gives it now.
-- DATABASE() is the database of the statement or routine that reads the
-- view, that is the branch.
SET @mtr_sql = CONCAT(
  'CREATE OR REPLACE SQL SECURITY DEFINER VIEW mtr_divisi AS ',
  'SELECT c.Cabang, c.UrutDivisi FROM `', REPLACE(@velmora_shared, '`', '``'), '`.tm_cabang c ',
  'WHERE c.DatabaseName = DATABASE() AND c.PecahDivisi = ''Ya''');
PREPARE mtr_stmt FROM @mtr_sql;
EXECUTE mtr_stmt;
DEALLOCATE PREPARE mtr_stmt;
