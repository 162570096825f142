SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The shared database this branch was loaded with (scripts/db-load sets
-- @velmora_shared); read by the routines through tb_basisdata.
INSERT INTO tb_basisdata (Peran, NamaDatabase)
SELECT 'shared', @velmora_shared FROM DUAL WHERE IFNULL(@velmora_shared, '') <> ''
ON DUPLICATE KEY UPDATE NamaDatabase = VALUES(NamaDatabase);

-- The consolidation database (scripts/db-load sets @velmora_consolidation),
-- which the branch's ProsesNeraca* routines call.
INSERT INTO tb_basisdata (Peran, NamaDatabase)
SELECT 'konsolidasi', @velmora_consolidation FROM DUAL WHERE IFNULL(@velmora_consolidation, '') <> ''
ON DUPLICATE KEY UPDATE NamaDatabase = VALUES(NamaDatabase);

-- The branch's view over the shared database's toll receipts, read by
-- GetSisaBeliMaklon (routines/branch/43_toll_payable.sql), made again for
-- the shared database named above.
CALL mtr_BuatViewBersama();
